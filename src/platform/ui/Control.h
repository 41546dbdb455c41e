#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ControlEvents.h"
#include "platform/ui/View.h"

namespace ui {

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that turns touches into control events (touch down, up inside,
// value changed, editing...). Targets are held weakly; blocks by the control.
class Control : public View {
    FND_CREATE(Control)
public:
    using Action = std::function<void(Control&)>;

    explicit Control(const gfx::Rect& frame = {});

    // The action runs while target lives, for any of events.
    void addTarget(const std::weak_ptr<void>& target, Action action, ControlEvents events);
    template <class T, class C>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(C&), ControlEvents events) {
        std::weak_ptr<T> weak = target;
        addTarget(
            std::weak_ptr<void>(target),
            [weak, action](Control& c) {
                if (auto t = weak.lock()) ((*t).*action)(static_cast<C&>(c));
            },
            events);
    }
    // Removes target's actions for events (all targets when null).
    void removeTarget(const void* target, ControlEvents events = ControlEvent::AllEvents);
    // A block owned by the control; returns an id for removeAction.
    int addAction(ControlEvents events, Action action);
    void removeAction(int id);
    bool hasActions(ControlEvents events) const;
    // Sends events to the matching targets and blocks, in the order added.
    virtual void sendActionsForControlEvents(ControlEvents events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h);
    ControlState state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment contentVerticalAlignment = ContentVerticalAlignment::Center;

    // Tracking hooks; return false to stop tracking.
    virtual bool beginTracking(const Touch& touch, const Event& event) { return true; }
    virtual bool continueTracking(const Touch& touch, const Event& event) { return true; }
    virtual void endTracking(const Touch* touch, const Event* event) {}
    virtual void cancelTracking(const Event* event) {}

    std::shared_ptr<View> hitTest(gfx::Point p, const Event* event = nullptr) override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

protected:
    // Redraw or relayout after a state change.
    virtual void stateDidChange() {
        setNeedsLayout();
        setNeedsDisplay();
    }
    // Whether p (bounds space) counts as inside while tracking: a margin
    // around the control keeps a sloppy finger inside.
    bool isInsideForTracking(gfx::Point p) const;

private:
    struct Entry {
        int id;
        ControlEvents events;
        std::weak_ptr<void> target;
        bool owned;
        Action action;
    };
    std::vector<Entry> actions_;
    int nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
};

}  // namespace ui
