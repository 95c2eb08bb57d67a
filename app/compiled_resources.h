#pragma once

// Registers the images, map pages and sounds compiled into the program. The windows live in
// a static library, whose resources are only linked in when something asks for them.
void register_compiled_resources();
