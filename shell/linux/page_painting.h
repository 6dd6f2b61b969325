// shell/linux/page_painting.h: how the web view paints the page on this machine.
#pragma once

namespace pellora {

// Without a graphics processor, OpenGL is drawn by the processor as well, and the web view painting the
// page through it costs some 50 ms for every frame that changes anything; painting with the processor
// directly costs a few (compositing stays as it is). Sets that up for the web processes started after
// this call, unless the user chose already. Call it before the first web view.
void choose_page_painting();

} // namespace pellora
