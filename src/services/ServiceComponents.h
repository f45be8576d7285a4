#pragma once
// Registers the device and network services' component types under the names content uses.
void RegisterServiceComponents();
