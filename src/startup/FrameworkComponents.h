#pragma once
// Registers the framework's component types, of every framework layer, under
// the names content uses.
void RegisterFrameworkComponents();
