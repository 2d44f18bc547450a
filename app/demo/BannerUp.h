// `trooper --banner-up top|bottom`: the local test network's banner strip stays on screen in
// every scene, at the shipped asset's size, so that pictures and layout checks see each
// screen as a player who waits for the banner does.
#pragma once

namespace app::demo {

void InstallBannerUp(bool top);

}  // namespace app::demo
