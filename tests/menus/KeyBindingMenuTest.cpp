/*
 * Checks the panel that rebinds the four movement keys, from its labels to the saved config. A
 * click on a button puts the input module into a waiting state, and the next key press ends it,
 * with a new binding or the old one. Removing the panel ends the wait as well.
 */
#include "MenuTestSupport.h"

#include "menus/KeyBindingMenu.h"

namespace {
class KeyBindingTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        buildKeyBindingMenu();
    }
};

TEST_F(KeyBindingTest, ButtonsShowTheBindingsBesideTheirLabels)
{
    // The order is up, down, left, right, with the bound key in front.
    EXPECT_EQ(buttonTexts(subMenuFrame), (std::vector<std::string>{"W T390", "S T390", "A T390", "D T390"}));
    for (const auto& [label, button] : {std::pair{"T386", "W T390"}, {"T387", "S T390"}, {"T388", "A T390"}})
    {
        EXPECT_EQ(findText(subMenuFrame, label).bottom, findText(subMenuFrame, button).bottom);
        EXPECT_EQ(findText(subMenuFrame, button).left, 250.0f);
    }
}

TEST_F(KeyBindingTest, ClickThenKeySetsOneBindingAndSavesIt)
{
    // The cases build on each other in one panel: K set by the first is still expected in the
    // second and third. The A button is never rebound, so it can serve as the other button in each
    // pass.
    const struct
    {
        const char* button;
        int key;
        std::vector<std::string> after;
        const char* saved;
    } cases[] = {
        {"S T390", 'K', {"W T390", "K T390", "A T390", "D T390"}, "KEYDOWN K"},
        // Not a letter: the old binding stays and its label comes back.
        {"W T390", '5', {"W T390", "K T390", "A T390", "D T390"}, "KEYUP W"},
        {"D T390", 'L', {"W T390", "K T390", "A T390", "L T390"}, "KEYRIGHT L"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        // Taken before the click, because the label then changes to T391 and can no longer be
        // found by its old text.
        const ShownText shown = findText(subMenuFrame, c.button);
        click(shown.button);
        EXPECT_EQ(shown.button->label()->text, "T391");
        // While it waits no click reaches any panel.
        const ShownText other = findText(subMenuFrame, "A T390");
        click(other.button);
        EXPECT_EQ(other.button->label()->text, "A T390");
        input->onKey(c.key, GLFW2_PRESS);
        EXPECT_EQ(buttonTexts(subMenuFrame), c.after);
        EXPECT_TRUE(savedHas(c.saved)) << "[" << savedConfig() << "]";
    }
    // Looks at the live bindings as well as the saved ones; up is still W after the refused 5.
    EXPECT_EQ(input->keyDown, 'K');
    EXPECT_EQ(input->keyUp, 'W');
}

TEST_F(KeyBindingTest, PanelRemovedWhileWaitingEndsTheWait)
{
    click(findText(subMenuFrame, "W T390").button);
    ASSERT_EQ(input->rebindMode, 1);
    // Building again replaces the waiting panel. Were the wait to survive it, the K pressed below
    // would be taken as the new key for up.
    buildKeyBindingMenu();
    EXPECT_EQ(input->rebindMode, 0);
    input->onKey('K', GLFW2_PRESS);
    EXPECT_EQ(input->keyUp, 'W');
    EXPECT_EQ(buttonTexts(subMenuFrame), (std::vector<std::string>{"W T390", "S T390", "A T390", "D T390"}));
}
} // namespace
