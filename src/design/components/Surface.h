#pragma once

// Which family of the palette a component draws with: the white content pages, or the dark
// navy surfaces (sidebar, site map, dark cards).
enum class Surface { light, dark };
