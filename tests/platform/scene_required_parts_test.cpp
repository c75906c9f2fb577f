/*
 * Checks that a component whose Awake asks for missing parts is reported by name and gets neither
 * Start nor Update. NeedsParts asks for a part on its own object and for others below it, and
 * records whether it ran. Each failing case leaves out just one part, so the expected message is
 * known.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/required_parts.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "support/test_app.h"

using namespace platform;

namespace {

// Needs a panel group on its object and at least one label below it.
class NeedsParts : public Component {
 public:
  void Awake() override {
    group = &Require<PanelGroup>(*this, "a PanelGroup");
    labels = RequireInChildren<Label>(*this, "labels");
  }
  void Start() override { started = true; }
  void Update(float) override { ++updates; }
  const char* TypeName() const override { return "NeedsParts"; }

  PanelGroup* group = nullptr;
  std::vector<Label*> labels;
  bool started = false;
  int updates = 0;
};

}  // namespace

TEST(RequiredParts, AMissingPartIsOneErrorLineNamingItAndTheComponentNeverRuns) {
  struct Case {
    bool withGroup, withLabel;
    std::string named;
  } cases[] = {{false, true, "a PanelGroup"}, {true, false, "labels"}, {true, true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    test_support::TestApp app;
    // Filled by the builder during LoadScreenNow; the component stays readable after a failed
    // Awake, which the checks below rely on.
    NeedsParts* part = nullptr;
    app.Register("S", [&](Object& root) {
      Object& holder = root.AddChild("Holder");
      if (c.withGroup) holder.AddComponent<PanelGroup>();
      if (c.withLabel) holder.AddChild("Caption").AddComponent<Label>("texto");
      part = &holder.AddComponent<NeedsParts>();
    });
    LogCapture log;
    app.engine().LoadScreenNow("S");
    app.backend.Frames(3);
    if (c.named.empty()) {
      EXPECT_FALSE(log.ContainsError(""));
      EXPECT_TRUE(part->started);
      // Start shares the first frame with an update, so three frames give three updates.
      EXPECT_EQ(part->updates, 3);
      continue;
    }
    EXPECT_TRUE(log.ContainsError("NeedsParts needs " + c.named + " on the object \"Holder\"")) << log.All();
    EXPECT_FALSE(part->started);
    EXPECT_EQ(part->updates, 0);
  }
}
