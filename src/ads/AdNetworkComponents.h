#pragma once
// Registers the ad-network adapter's component types under the names content uses.
void RegisterAdNetworkComponents();
