#pragma once
// Registers the content names of the meta-game components: sessions, gems and
// the daily reward popup.

void RegisterProfileComponents();
