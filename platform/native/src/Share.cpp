/*
 * Puts shared text on a clipboard and reads it back. Both directions choose alike: SDL's clipboard
 * when there is a window, otherwise a string kept in NativeSystem. The outcome reaches the
 * callback through NativeSystem::Later, never inside the call itself.
 */
#include "native/Share.h"

#include <SDL.h>

#include "NativeSystem.h"
#include "engine/Log.h"
#include "native/Addresses.h"

namespace native {

namespace {
bool HasWindowClipboard() { return !engine::World::Get().headless() && SDL_WasInit(SDL_INIT_VIDEO); }
}  // namespace

void Share::Text(const std::string& text, std::function<void(ShareResult)> done) {
  ShareResult result = ShareResult::Copied;
  if (HasWindowClipboard()) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
      engine::Log::Warning(std::string("Share: the clipboard refused the text: ") + SDL_GetError());
      result = ShareResult::Failed;
    }
  } else {
    NativeSystem::Get().clipboard = text;
  }
  if (done) NativeSystem::Get().Later([done = std::move(done), result] { done(result); });
}

std::string Share::ClipboardText() {
  if (!HasWindowClipboard()) return NativeSystem::Get().clipboard;
  // SDL returns a buffer the caller owns, so it is copied before being freed; SDL_free accepts
  // null.
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

bool Share::RequestReview(const std::string& rateAddress) { return Addresses::Open(rateAddress); }

bool Share::IsDesktop() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return false;
#else
  return true;
#endif
}

}  // namespace native
