#include "platform/automation/driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>

#include "platform/automation/layout_check.h"
#include "platform/backend/host.h"
#include "platform/net/http_client.h"
#include "platform/scene/engine.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle.h"

namespace platform {
namespace {

bool IsControl(const Object& o) {
  return o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<TextField>();
}

bool OnCanvas(const Rect& r) { return r.x < kDesignWidth && r.y < kDesignHeight && r.x + r.w > 0 && r.y + r.h > 0; }

// Shown to the user: active, not transparent, and on the canvas, or in a scroll view that is
// (it can be scrolled into view).
bool Visible(const Object& o) {
  if (!o.ActiveInHierarchy() || PanelGroup::EffectiveAlpha(o) <= 0.01f) return false;
  const Object* reach = &o;
  for (const Object* a = o.Parent(); a; a = a->Parent())
    if (a->GetComponent<ScrollView>()) reach = a;
  return OnCanvas(reach->WorldRect());
}

bool ShowsText(const Object& control, const std::string& text) {
  bool shown = false;
  control.ForEachActive([&](const Object& o) {
    if (auto* label = o.GetComponent<Label>(); label && label->VisibleText() == text) shown = true;
  });
  return shown;
}

// Brings `object` into the viewport of the scroll views it sits in; true when it moved.
bool ScrollIntoView(Object& object) {
  bool moved = false;
  for (Object* o = object.Parent(); o; o = o->Parent()) {
    auto* scroll = o->GetComponent<ScrollView>();
    if (!scroll) continue;
    const Rect& view = o->WorldRect();
    const Rect& target = object.WorldRect();
    float before = scroll->Offset();
    if (target.y < view.y) scroll->SetOffset(before - (view.y - target.y));
    else if (target.y + target.h > view.y + view.h) scroll->SetOffset(before + (target.y + target.h - view.y - view.h));
    moved = moved || scroll->Offset() != before;
  }
  return moved;
}

std::string Format(float value) {
  std::ostringstream out;
  out << std::round(value * 100) / 100;
  return out.str();
}

}  // namespace

Object* Driver::FindControl(const std::string& text) {
  Object* found = nullptr;
  host_.GetEngine().ForEachRoot([&](Object& root) {
    root.ForEachActive([&](const Object& o) {
      if (IsControl(o) && Visible(o) && (o.Name() == text || ShowsText(o, text))) found = const_cast<Object*>(&o);
    });
  });
  return found;
}

bool Driver::LabelShows(const std::string& text) {
  bool shown = false;
  host_.GetEngine().ForEachRoot([&](Object& root) {
    root.ForEachActive([&](const Object& o) {
      if (auto* label = o.GetComponent<Label>(); label && Visible(o) && label->VisibleText().find(text) != std::string::npos)
        shown = true;
    });
  });
  return shown;
}

void Driver::PressAt(Vec2 point, int frames) {
  auto& input = host_.GetEngine().Input();
  input.PointerDown(point);
  for (int i = 0; i < frames; ++i) host_.Frame();
  input.PointerUp(point);
  host_.Frame();
}

DriverResult Driver::Tap(const std::string& text) {
  Object* control = FindControl(text);
  if (!control) return DriverResult::Fail("no visible control named or showing \"" + text + "\"");
  if (ScrollIntoView(*control)) host_.Frame();
  PressAt(control->WorldRect().Center(), 1);
  return {};
}

DriverResult Driver::Hold(const std::string& text, double seconds) {
  Object* control = FindControl(text);
  if (!control) return DriverResult::Fail("no visible control named or showing \"" + text + "\"");
  if (ScrollIntoView(*control)) host_.Frame();
  PressAt(control->WorldRect().Center(), std::max(1, FramesFor(seconds)));
  return {};
}

DriverResult Driver::Type(const std::string& name, const std::string& text) {
  Object* control = FindControl(name);
  auto* field = control ? control->GetComponent<TextField>() : nullptr;
  if (!field) return DriverResult::Fail("no visible text field named \"" + name + "\"");
  if (ScrollIntoView(*control)) host_.Frame();
  PressAt(control->WorldRect().Center(), 1);
  if (!field->IsFocused()) return DriverResult::Fail("text field \"" + name + "\" did not take the focus");
  auto& input = host_.GetEngine().Input();
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8SequenceLength(text[i]);
    input.TextInput(text.substr(i, n));
    host_.Frame();
    i += n;
  }
  // Leaves the field as a tap elsewhere would; Enter may move on or submit (PressKey).
  field->EndEdit();
  host_.Frame();
  return {};
}

DriverResult Driver::PressKey(KeyboardHandler::Key key) {
  host_.GetEngine().Input().Key(key);
  host_.Frame();
  return {};
}

int Driver::FramesFor(double seconds) const {
  // A window's last frame may have been long (it slept while nothing moved): count frames as
  // at 60 a second at least, so a wait is never cut to a handful of frames.
  return int(std::lround(seconds / std::min(host_.FrameTime(), 1.0f / 60)));
}

DriverResult Driver::Wait(double seconds) {
  RunFramesFor(seconds, [] { return false; });
  return {};
}

bool Driver::RunFramesFor(double seconds, const std::function<bool()>& done) {
  // Frames until their frame times cover the wait (a window's are as long as real time
  // took), the frame that would overshoot by more than half its time left out.
  for (double elapsed = 0; host_.Running() && elapsed + host_.FrameTime() / 2 < seconds;) {
    if (elapsed > 0) host_.WaitForNextFrame();
    // Lets real time pass for replies in flight, without slowing frames when nothing is.
    if (HttpClient::Shared().Busy()) HttpClient::Shared().Poll(5);
    host_.Frame();
    if (done()) return true;
    elapsed += host_.FrameTime();
  }
  return false;
}

DriverResult Driver::WaitFor(const std::string& text, double seconds) {
  // One more frame once the time is over, so that a screen just built has started.
  if (RunFramesFor(seconds, [&] { return LabelShows(text); })) return {};
  host_.Frame();
  if (LabelShows(text)) return {};
  return DriverResult::Fail("no visible label showed \"" + text + "\" within " + Format(float(seconds)) + " s");
}

DriverResult Driver::Background(double seconds) {
  Engine& engine = host_.GetEngine();
  engine.SetApplicationPaused(true);
  Clock::Advance(seconds);
  engine.SetApplicationPaused(false);
  host_.Frame();
  return {};
}

DriverResult Driver::Expect(const std::string& text) {
  if (LabelShows(text)) return {};
  return DriverResult::Fail("no visible label shows \"" + text + "\"");
}

DriverResult Driver::Screenshot(const std::string& path) {
  if (host_.Screenshot(path)) return {};
  return DriverResult::Fail("could not write the screenshot " + path);
}

DriverResult Driver::Draw() {
  if (host_.DrawFrame()) return {};
  return DriverResult::Fail("could not draw the frame");
}

DriverResult Driver::CheckLayout() {
  auto problems = platform::CheckLayout(host_.GetEngine());
  if (problems.empty()) return {};
  std::string all = "the layout check found " + std::to_string(problems.size()) + " problems:";
  for (const auto& p : problems) all += "\n  " + p;
  return DriverResult::Fail(all);
}

std::string Driver::Dump() {
  std::ostringstream out;
  host_.GetEngine().ForEachRoot([&](Object& root) {
    root.ForEachActive([&](const Object& o) {
      out << o.Path() << " [";
      bool first = true;
      for (const auto& c : o.Components()) {
        out << (first ? "" : ",") << c->TypeName();
        first = false;
      }
      out << "]";
      if (auto* label = o.GetComponent<Label>()) out << " text=\"" << label->VisibleText() << "\"";
      if (auto* field = o.GetComponent<TextField>()) out << " field=\"" << field->DisplayText() << "\"";
      out << " alpha=" << Format(PanelGroup::EffectiveAlpha(o));
      if (auto* group = o.GetComponent<PanelGroup>())
        out << " accepts=" << group->AcceptsInput() << " blocks=" << group->BlocksInput();
      const Rect& r = o.WorldRect();
      out << " rect=" << Format(r.x) << "," << Format(r.y) << "," << Format(r.w) << "," << Format(r.h) << "\n";
    });
  });
  return out.str();
}

}  // namespace platform
