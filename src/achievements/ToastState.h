/*
 * The phases of one toast in order, after which it is Hidden again.
 */
#pragma once

namespace StandardModules::Toast {

enum class ToastState { Hidden = 0, Showing = 1, Displayed = 2, Hiding = 3 };

}  // namespace StandardModules::Toast
