#pragma once

/// The host's banner ad.

class AdmobHelper {
  public:
    /// Asks the host to show the banner.
    static void showAd();
    /// Asks the host to hide the banner.
    static void hideAd();
};
