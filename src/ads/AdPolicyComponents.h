#pragma once
// Registers the ad policy's component types (banner room, the maker's own ads) under the
// names content uses.
void RegisterAdPolicyComponents();
