#pragma once
// The engine's Android player class: its static field "currentActivity" holds the running
// activity, whose "getApplicationContext"() gives the application context.
namespace kiln::android {

inline constexpr const char* KILN_ACTIVITY_CLASS = "com.kiln.player.KilnPlayerActivity";
inline constexpr const char* ACTIVITY_CLASS = "android.app.Activity";
inline constexpr const char* CONTEXT_CLASS = "android.content.Context";

}  // namespace kiln::android
