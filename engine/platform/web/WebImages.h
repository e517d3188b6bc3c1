#pragma once

namespace engine {

// Installs the PNG reader for sprites given as files: the page's file packager has the browser decode
// every image while the assets download, and this hands out the decoded pixels.
void InstallWebImageLoader();

} // namespace engine
