// The cross-promotion records: what the product server's two replies carry, and the
// catalogue entry built from them for each promoted project.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TolvarInteractive::TolvarAds {

// One id of the projects reply (its member "Id" is read as "Project").
struct CrossPromoId {
  int32_t Project = 0;

  template <class V>
  void VisitFields(V& v) {
    v("Project", Project);
  }
};

struct PromoText {
  int32_t Project = 0;
  std::string PromoMessage;

  template <class V>
  void VisitFields(V& v) {
    v("Project", Project);
    v("PromoMessage", PromoMessage);
  }
};

// One creative of the links reply. AdType stays a plain number: a kind this build does not
// know is skipped, not an unreadable reply.
struct CrossPromoURL {
  std::string Name;
  int32_t Project = 0;
  int32_t AdType = 0;
  std::string FileLink;
  std::string DownloadLink;

  template <class V>
  void VisitFields(V& v) {
    v("Name", Name);
    v("Project", Project);
    v("AdType", AdType);
    v("FileLink", FileLink);
    v("DownloadLink", DownloadLink);
  }
};

// A promoted project of the catalogue. The counters pick which of several still images or
// videos is in use; they are shared between the kinds that show them.
struct AdData {
  int32_t project = 0;
  // None when the server sent no message for the project (not the same as an empty list).
  std::optional<std::vector<std::string>> promoMessage;
  std::string name;
  std::string iconFileLink;
  int32_t interstitialFileCounter = 0;
  std::vector<std::string> interstitialFileLink;
  int32_t videoFileCounter = 0;
  std::vector<std::string> videoFileLink;
  int32_t interstitialVideoCounter = 0;
  std::vector<std::string> interstitialVideoLink;
  std::string downloadLink;
};

}  // namespace TolvarInteractive::TolvarAds
