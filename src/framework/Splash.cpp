/*
 * Polls the scene load once per frame from a coroutine, without blocking.
 */
#include "framework/Splash.h"

void Splash::Start() {
    StartCoroutine(LoadNext());
}

engine::Routine Splash::LoadNext() {
    auto op = engine::SceneManager::LoadSceneAsync(nextSceneName);
    while (!op->isDone()) co_await engine::NextFrame{};
}
