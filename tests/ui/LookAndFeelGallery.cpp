/*
 * Registers a gallery of stock JUCE widgets, each built in a fixed state and size, so that the
 * look-and-feel's drawing can be viewed side by side. Each registration row gives a section, a
 * caption, a width and height, and a factory lambda that builds a fresh widget. greyed wraps a
 * widget so that it draws under the grey look instead of the look in force. The helpers set hover,
 * pressed, toggled, scrolled and filled states directly.
 */
#include "WidgetGallery.h"
#include "gui/ui/PeltoGlobalLookAndFeel.h"
#include "gui/ui/PeltoLookAndFeel.h"

using namespace juce;

namespace
{
// Shows a stock widget under the grey look, as the update wizard does.
struct Greyed final : Component
{
    // The wrapper takes the widget's size, so callers size the widget first, as greyed does. A
    // child with no look of its own draws with its parent's, here the grey one.
    explicit Greyed (std::unique_ptr<Component> w)
        : widget (std::move (w))
    {
        setLookAndFeel (&look);
        addAndMakeVisible (*widget);
        setSize (widget->getWidth(), widget->getHeight());
    }
    // Detaches the look before the member is destroyed, since JUCE asserts when a LookAndFeel dies
    // while a component still uses it. widget is declared after look, so it is destroyed first.
    ~Greyed() override { setLookAndFeel (nullptr); }

    PeltoGlobalLookAndFeel look;
    std::unique_ptr<Component> widget;
};

std::unique_ptr<Component> greyed (std::unique_ptr<Component> widget, int w, int h)
{
    widget->setSize (w, h);
    return std::make_unique<Greyed> (std::move (widget));
}

// setState paints the button as hovered or pressed without a pointer. toggled both makes clicks
// toggle the button and turns it on.
std::unique_ptr<TextButton> button (const String& text, Button::ButtonState state, bool toggled = false)
{
    auto b = std::make_unique<TextButton> (text);
    b->setClickingTogglesState (toggled);
    b->setToggleState (toggled, dontSendNotification);
    b->setState (state);
    return b;
}

std::unique_ptr<ComboBox> combo()
{
    // Two items with the first selected, so the box shows text.
    auto c = std::make_unique<ComboBox>();
    c->addItem ("BANK 1", 1);
    c->addItem ("BANK 2", 2);
    c->setSelectedId (1, dontSendNotification);
    return c;
}

std::unique_ptr<ScrollBar> scrollBar (bool vertical)
{
    // Auto-hide off keeps the bar visible. A 25-wide view at 30 of 100 gives the thumb a set place
    // and size.
    auto s = std::make_unique<ScrollBar> (vertical);
    s->setAutoHide (false);
    s->setRangeLimits (0.0, 100.0);
    s->setCurrentRange (30.0, 25.0);
    return s;
}

std::unique_ptr<Slider> bar (Slider::SliderStyle style, double value, bool fromCentre)
{
    // The range −10..10 puts 0 in the middle. The component ID "MID" makes the look draw the bar
    // from the centre, as CentreBarAtItsMiddleValueIsEmptyWithOneMarker shows.
    auto s = std::make_unique<Slider> (style, Slider::NoTextBox);
    if (fromCentre)
        s->setComponentID ("MID");
    s->setRange (-10.0, 10.0);
    s->setValue (value, dontSendNotification);
    return s;
}

// A popup menu as its look draws it, without opening a window.
struct MenuPreview final : Component
{
    // Four 22-pixel rows plus 2 px above and below make 92, matching its gallery slot.
    MenuPreview() { setSize (150, 4 + 4 * rowHeight); }

    void paint (Graphics& g) override
    {
        // Uses whatever look the component inherits, so the same preview shows the grey look when
        // wrapped.
        auto& look = getLookAndFeel();
        look.drawPopupMenuBackground (g, getWidth(), getHeight());
        const struct
        {
            const char* text;
            bool ticked, highlighted, separator, enabled;
        } rows[] = { { "LOAD PATCH", false, false, false, true },
                     { "RENAME", true, true, false, true },
                     { "", false, false, true, true },
                     { "DELETE", false, false, false, false } };
        // Rows start below the 2-pixel top gap. The third row is a separator and the fourth is
        // disabled.
        int y = 2;
        for (const auto& r : rows)
        {
            look.drawPopupMenuItem (g, { 2, y, getWidth() - 4, rowHeight }, r.separator, r.enabled, r.highlighted,
                                    r.ticked, false, r.text, {}, nullptr, nullptr);
            y += rowHeight;
        }
    }

    static constexpr int rowHeight = 22;
};

std::unique_ptr<Component> titleButton (int type)
{
    // Made by the default look and feel, not by a wrapper's. The caller owns the returned button.
    std::unique_ptr<Component> b (LookAndFeel::getDefaultLookAndFeel().createDocumentWindowButton (type));
    b->setSize (26, 26);
    return b;
}

std::unique_ptr<TextEditor> editor()
{
    auto e = std::make_unique<TextEditor>();
    e->setText ("PATCH NAME");
    return e;
}

// Each row holds a section, a caption, the slot's width and height, and a factory. The ON row
// shows a toggled button under hover. The two rows with empty captions follow TITLE BAR with the
// other window buttons. Grey rows pass the same size to greyed as to the slot.
const widget_gallery::Registration looks {
    { "Text buttons", "NORMAL", 90, 30, [] { return button ("STORE", Button::buttonNormal); } },
    { "Text buttons", "HOVER", 90, 30, [] { return button ("STORE", Button::buttonOver); } },
    { "Text buttons", "PRESSED", 90, 30, [] { return button ("STORE", Button::buttonDown); } },
    { "Text buttons", "ON", 90, 30, [] { return button ("STORE", Button::buttonOver, true); } },
    { "Text buttons", "GREY", 90, 30, [] { return greyed (button ("NEXT", Button::buttonNormal), 90, 30); } },
    { "Text buttons", "GREY HOVER", 90, 30, [] { return greyed (button ("NEXT", Button::buttonOver), 90, 30); } },
    { "Text buttons", "GREY PRESSED", 90, 30, [] { return greyed (button ("NEXT", Button::buttonDown), 90, 30); } },
    { "Text buttons", "TITLE BAR", 26, 26, [] { return titleButton (DocumentWindow::closeButton); } },
    { "Text buttons", "", 26, 26, [] { return titleButton (DocumentWindow::minimiseButton); } },
    { "Text buttons", "", 26, 26, [] { return titleButton (DocumentWindow::maximiseButton); } },
    { "Boxes and menus", "COMBO BOX", 140, 40, [] { return combo(); } },
    { "Boxes and menus", "GREY COMBO BOX", 140, 40, [] { return greyed (combo(), 140, 40); } },
    { "Boxes and menus", "TEXT EDITOR", 150, 34, [] { return editor(); } },
    { "Boxes and menus", "POPUP MENU", 150, 92, [] { return std::make_unique<MenuPreview>(); } },
    { "Boxes and menus", "GREY POPUP MENU", 150, 92, [] { return greyed (std::make_unique<MenuPreview>(), 150, 92); } },
    { "Scroll bars and bars", "HORIZONTAL", 300, 16, [] { return scrollBar (false); } },
    { "Scroll bars and bars", "VERTICAL", 16, 120, [] { return scrollBar (true); } },
    { "Scroll bars and bars", "BAR", 120, 20, [] { return bar (Slider::LinearBar, 4.0, false); } },
    { "Scroll bars and bars", "CENTRE BAR", 120, 20, [] { return bar (Slider::LinearBar, -4.0, true); } },
    { "Scroll bars and bars", "GREY BAR", 120, 20,
      [] { return greyed (bar (Slider::LinearBar, -4.0, true), 120, 20); } },
    { "Scroll bars and bars", "VERTICAL", 20, 120, [] { return bar (Slider::LinearBarVertical, 6.0, true); } },
    { "Scroll bars and bars", "GREY VERTICAL", 20, 120,
      [] { return greyed (bar (Slider::LinearBarVertical, 6.0, true), 20, 120); } },
};
} // namespace
