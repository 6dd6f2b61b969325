// shell/common/app_identity.h: who the application says it is.
#pragma once

#include <string_view>

namespace pellora::identity {

inline constexpr std::string_view kProductName = "Pellora";
inline constexpr std::string_view kIdentifier = "com.pellora.desktop";
inline constexpr std::string_view kDescription = "Pellora - Lightweight browser profile manager";
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kWindowTitle = "Pellora";
inline constexpr int kWindowWidth = 1024;
inline constexpr int kWindowHeight = 720;
// The address the development build loads instead of the embedded files (`ng serve --port 4230`).
inline constexpr std::string_view kDevServerUrl = "http://localhost:4230/";

// "0.1.0", from the build.
[[nodiscard]] std::string_view version();

} // namespace pellora::identity
