#pragma once
// Registers the framework's component types under the names content uses.
void RegisterFrameworkComponents();
