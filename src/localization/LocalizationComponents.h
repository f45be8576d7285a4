#pragma once
// Registers the localization components (both managers, both families of
// text components, the language lists and the markers) for content.

void RegisterLocalizationComponents();
