#pragma once
#include <string>

// The panel the main menu shows beside it until another button replaces it: a few words and a
// button that opens the game's web page in the desktop's browser.

// The page a build names; both are empty in a build without one.
struct WebPage
{
    std::string address;
    std::string host;
};
const WebPage& builtWebPage();

// Without an address the panel stays empty: no words that point nowhere, and no button.
void buildWebPagePanel(const WebPage& page = builtWebPage());
// Does nothing when the build names no address.
void openWebPage();
