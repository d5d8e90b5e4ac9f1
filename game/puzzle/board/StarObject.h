// A tile as a value: its colour index and its position id.
#pragma once

struct StarObject {
    int color = 0;
    int posId = 0;

    bool operator==(const StarObject&) const = default;
};
