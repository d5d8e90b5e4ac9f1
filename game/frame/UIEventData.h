// Base of the data handed to a window when it is shown; each window that
// needs data declares its own subclass.
#pragma once

class UIEventData {
public:
    virtual ~UIEventData() = default;
    bool isGuide = false;
};
