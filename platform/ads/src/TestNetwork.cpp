/*
 * Passes the static calls on to the current world's AdsSystem and its overlay, and keeps no state
 * itself. Scripted behaviour and recorded calls therefore belong to one world, and a new world
 * starts without them.
 */
#include "ads/TestNetwork.h"

#include "AdsSystem.h"
#include "engine/Resources.h"

namespace ads {

std::string AgentCall::Text() const {
  std::string out = name + "(";
  for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
  return out + ")";
}

void TestNetwork::SetBehaviour(const NetworkBehaviour& behaviour) { AdsSystem::Get().Configure(behaviour); }

bool TestNetwork::LoadBehaviour(const std::string& resourcePath) {
  // Tested first so that a missing resource leaves the present behaviour and its script positions
  // alone.
  if (!engine::Resources::LoadJson(resourcePath)) return false;
  // Starts from the defaults, not from the present behaviour: members absent from the resource go
  // back to their defaults.
  NetworkBehaviour b;
  engine::Resources::LoadRecord(resourcePath, b);
  SetBehaviour(b);
  return true;
}

const NetworkBehaviour& TestNetwork::Behaviour() { return AdsSystem::Get().behaviour; }

const std::vector<AgentCall>& TestNetwork::Calls() { return AdsSystem::Get().calls; }

std::vector<std::string> TestNetwork::CallTexts() {
  std::vector<std::string> out;
  for (const AgentCall& c : Calls()) out.push_back(c.Text());
  return out;
}

int TestNetwork::Count(const std::string& name) {
  int n = 0;
  // Compares the operation's name alone, so "LoadBanner" counts loads of every size and position.
  for (const AgentCall& c : Calls()) n += c.name == name;
  return n;
}

void TestNetwork::ClearCalls() { AdsSystem::Get().calls.clear(); }

bool TestNetwork::BannerShown() { return AdsSystem::Get().overlay.bannerShown(); }

// Goes straight to the overlay: no load is started and no call is recorded.
void TestNetwork::PinBanner(BannerSize size, int position) { AdsSystem::Get().overlay.ShowBanner(size, position); }

FullScreen TestNetwork::Showing() { return AdsSystem::Get().fullScreen.kind; }

ui::Button* TestNetwork::CloseControl() { return AdsSystem::Get().overlay.closeButton(); }

bool TestNetwork::RewardEarned() {
  const AdsSystem& a = AdsSystem::Get();
  return a.fullScreen.kind == FullScreen::RewardedVideo && a.fullScreen.rewarded;
}

engine::GameObject* TestNetwork::BannerObject() { return AdsSystem::Get().overlay.bannerRoot(); }

engine::GameObject* TestNetwork::FullScreenObject() { return AdsSystem::Get().overlay.fullScreenRoot(); }

}  // namespace ads
