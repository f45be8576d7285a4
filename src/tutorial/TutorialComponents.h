#pragma once
// Registers the lesson's component types under the names its content uses.
void RegisterTutorialComponents();
