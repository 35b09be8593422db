#pragma once

// Keeps the memory of freed big pictures in the process for the next ones. By default each
// layer of a few megabytes is mapped afresh and returned on free, and touching new pages costs
// more than drawing into them: a skin's first frame spent most of its time there.
void reuseFreedPictureMemory();
