#pragma once
// The Setup program's fixed texts: the product, the maker's addresses and
// the names of the two scripts. No code of its own.

namespace plotvane::setup {

// The product as the window's caption and title panel show it (with its
// leading blank).
inline constexpr char kProductTitle[] = " Plotvane统计图表组件v5.0";
inline constexpr char kCaptionSuffix[] = " - 安装程序";
// The application's title until the main window sets its own.
inline constexpr char kApplicationTitle[] = "Setup";

// The maker: its web host, the full address that the buttons open (a bare
// host would be a relative address, which opens nothing), and its mail.
inline constexpr char kMakerName[] = "Kestrova软件";
inline constexpr char kWebHost[] = "www.plotvane.example";
inline constexpr char kWebAddress[] = "https://www.plotvane.example/";
inline constexpr char kMailAddress[] = "orrel.tamsk@plotvane.example";

// The install and uninstall scripts, looked for in the working folder and
// then in the program's own folder.
inline constexpr char kInstallScript[] = "install.sh";
inline constexpr char kUninstallScript[] = "uninstall.sh";

}  // namespace plotvane::setup
