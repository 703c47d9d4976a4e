/*
 * Shows the web page panel and hands the page's address to the desktop. The address and host are
 * fixed when the program is built; the panel shows the host on its button, and pressing it starts
 * xdg-open as a separate process that the game never waits for on its main thread.
 */
#include "menus/WebPagePanel.h"

#include "core/Language.h"
#include "graphicsModule/GraphicsObject.h"
#include "input/FrameBuilders.h"
#include "input/InputFrame.h"
#include "input/LambdaButton.h"
#include "menus/MenuPanel.h"

#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

#ifndef UMBRANE_WEB_PAGE_URL
#define UMBRANE_WEB_PAGE_URL ""
#endif
#ifndef UMBRANE_WEB_PAGE_HOST
#define UMBRANE_WEB_PAGE_HOST ""
#endif

extern char** environ;

namespace {
constexpr float kWidth = 700.0f;
constexpr float kHeight = 600.0f;
constexpr float kTextMaxWidth = 750.0f;
constexpr float kLetterSize = 10.0f;
constexpr float kGap = 15.0f;
constexpr unsigned kWebPageText = 54;
} // namespace

const WebPage& builtWebPage()
{
    static const WebPage page{UMBRANE_WEB_PAGE_URL, UMBRANE_WEB_PAGE_HOST};
    return page;
}

void buildWebPagePanel(const WebPage& page)
{
    InputFrame* panel = makeMenuPanel(kWidth, kHeight);
    if (!page.address.empty())
    {
        InputFrame* words = makeTextFrame(getText(kWebPageText), kTextMaxWidth, 0.0f, kLetterSize, 1.0f, 1.0f, 1.0f);
        words->graphics->setColor(0.0f, 0.0f, 0.0f, 0.0f);
        // Frames and buttons are placed by their lower edge, so the height of the words is taken
        // off first; the button follows another gap of 15 below.
        const float top = words->graphics->height() + kGap;
        panel->addFrame(0.0f, kHeight - top, words);
        LambdaButton* button = newMenuButton(page.host, kLetterSize, openWebPage);
        panel->addObject(0.0f, kHeight - top - (heightOf(button) + kGap), button);
    }
    showSubMenu(panel, 50.0f, 50.0f);
}

void openWebPage()
{
    // A copy, because the argument array needs writable characters and the built page is const.
    std::string address = builtWebPage().address;
    if (address.empty())
        return;
    // No shell: the address is handed over as one argument, whatever it holds.
    char program[] = "xdg-open";
    char* arguments[] = {program, address.data(), nullptr};
    pid_t child = 0;
    // A failed start leaves no child, so there is nothing to wait for.
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0)
        return;
    // The opener returns at once or lives on as the browser; either way it is reaped off the main thread.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}
