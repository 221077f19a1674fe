#pragma once

// A point on the site plan, in metres. The y axis grows downwards, as the map draws it.
struct P {
    double x = 0;
    double y = 0;

    friend constexpr bool operator==(const P &, const P &) = default;
};
