/*
 * Holds the fixed text that goes into analytics records, with counters and types in lower snake
 * case and events as capitalised words. The text itself is what gets reported, so editing a value
 * changes the data even though callers still compile.
 */
#pragma once
// Counter values and event names shared by every analytics event.

namespace StandardModule::StatConsts {
inline constexpr const char* COUNTER_RATE = "rate_me";
inline constexpr const char* COUNTER_VIEW = "view";
inline constexpr const char* COUNTER_ACHVT = "achievement";
// The start counter is plain "game", while the end has its own "game_completion"; search by value
// as well as by name.
inline constexpr const char* COUNTER_GAME_START = "game";
inline constexpr const char* COUNTER_GAME_END = "game_completion";
inline constexpr const char* COUNTER_SINK = "currency_sink";
inline constexpr const char* COUNTER_GRANT = "currency_grant";
inline constexpr const char* COUNTER_TUT_COMPLETE = "tutorial_complete";
inline constexpr const char* COUNTER_TUT_INCOMPLETE = "tutorial_incomplete";
inline constexpr const char* COUNTER_VIEW_AD = "view_ad";
inline constexpr const char* TYPE_SUBMIT = "submit";
inline constexpr const char* EVENT_VIEW = "View";
inline constexpr const char* EVENT_LVL_COMPLETE = "Level Complete";
inline constexpr const char* EVENT_SHIP_INFO = "Add Shipping Info";
inline constexpr const char* EVENT_ADVIEW = "Ad View";
inline constexpr const char* EVENT_SEARCH = "Search";
inline constexpr const char* EVENT_REG_COMPLETE = "Registration Complete";
inline constexpr const char* EVENT_RATING = "Rating";
inline constexpr const char* EVENT_ACHVT = "Achievement";
inline constexpr const char* EVENT_TUT_COMPLETE = "Tutorial Complete";
inline constexpr const char* EVENT_ADD_WISHLIST = "Add to Wishlist";
inline constexpr const char* GRANT_TYPE_INVALID = "invalid_grant_reason";
// These are char pointers, so == between two of them compares addresses; convert one side to
// std::string to compare text.
inline constexpr const char* SINK_TYPE_INVALID = "invalid_sink_reason";
}  // namespace StandardModule::StatConsts
