/*
 * Forwards each static preference call to the store owned by the current application. It keeps no
 * state, so values, pending changes and failures all belong to that store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/app/Application.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {
// Looked up on each call and not cached, so calls go to whichever application is current.
PreferenceStore& Store() {
    return Application::Current().Prefs();
}
}  // namespace

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t def) {
    return Store().GetInt(key, def);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
void PlayerPrefs::SetString(std::string_view key, std::string value) {
    Store().SetString(key, std::move(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
// Returns once changes are handed to the writer thread; a failed write shows in a later call's
// result.
bool PlayerPrefs::Save() {
    return Store().Flush();
}

}  // namespace engine
