// The first-start dialogues (the reminders permission, the privacy consent) take turns:
// none opens over the splash screen, over an alert or over the other, so a new player
// sees the splash first and then one question at a time.
#pragma once

namespace TolvarInteractive::Shared {

class DialogueTurn {
 public:
  // True while the splash screen is the active scene, an alert is up or the consent
  // dialogue is open.
  static bool MustWait();
  // The consent dialogue says when it opens and closes.
  static void SetConsentOpen(bool open);
  static bool ConsentOpen();
};

}  // namespace TolvarInteractive::Shared
