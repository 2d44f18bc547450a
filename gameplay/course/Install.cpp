/*
 * Registers the component types of the course with the engine's registry, one call per type, and
 * creates no component itself.
 */
#include "gameplay/course/Install.h"

#include "engine/Registry.h"
#include "gameplay/course/AimGuide.h"
#include "gameplay/course/AimGuideSwitch.h"
#include "gameplay/course/CollisionDetect.h"
#include "gameplay/course/CourseCamera.h"
#include "gameplay/course/CourseFeel.h"
#include "gameplay/course/CourseScore.h"
#include "gameplay/course/CourseTheme.h"
#include "gameplay/course/DropShadow.h"
#include "gameplay/course/DustBurst.h"
#include "gameplay/course/FlightRing.h"
#include "gameplay/course/FrontColDetect.h"
#include "gameplay/course/LevelFailCheck.h"
#include "gameplay/course/Parachute.h"
#include "gameplay/course/PlatformCheck.h"
#include "gameplay/course/PlayerHandle.h"
#include "gameplay/course/RisingChevrons.h"
#include "gameplay/course/Shield.h"
#include "gameplay/course/Spring.h"
#include "gameplay/course/TrampolineManager.h"

namespace trooper::course {

// Register is a template instantiated here for each type, so this function needs the full class
// definitions from the headers above, not forward declarations. A further course component needs
// both its include and its own line in this list. The calls share no state beyond the registry
// passed in, and the list is kept in alphabetical order.
void Install(engine::Registry& registry) {
  registry.Register<AimGuide>();
  registry.Register<AimGuideSwitch>();
  registry.Register<CollisionDetect>();
  registry.Register<CourseCamera>();
  registry.Register<CourseFeel>();
  registry.Register<CourseScore>();
  registry.Register<CourseTheme>();
  registry.Register<DropShadow>();
  registry.Register<DustBurst>();
  registry.Register<FlightRing>();
  registry.Register<FrontColDetect>();
  registry.Register<LevelFailCheck>();
  registry.Register<Parachute>();
  registry.Register<PlatformCheck>();
  registry.Register<PlayerHandle>();
  registry.Register<RisingChevrons>();
  registry.Register<Shield>();
  registry.Register<Spring>();
  registry.Register<TrampolineManager>();
}

}  // namespace trooper::course
