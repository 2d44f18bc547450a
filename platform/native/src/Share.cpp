/*
 * Puts shared text on the clipboard and passes the outcome to NativeSystem's Later instead of
 * calling back directly.
 */
#include "native/Share.h"

#include <SDL.h>

#include "NativeSystem.h"
#include "engine/Log.h"
#include "native/Addresses.h"

namespace native {

void Share::Text(const std::string& text, std::function<void(ShareResult)> done) {
  ShareResult result = ShareResult::Shared;
  // Headless or without SDL video nothing is copied, yet the result stays Shared.
  if (!engine::World::Get().headless() && SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0) {
    engine::Log::Warning(std::string("Share: the clipboard refused the text: ") + SDL_GetError());
    result = ShareResult::Failed;
  }
  if (done) NativeSystem::Get().Later([done = std::move(done), result] { done(result); });
}

void Share::RequestReview(const std::string& rateAddress) { Addresses::Open(rateAddress); }

}  // namespace native
