// The process-wide component T of a reward layer, made from its template
// of the same name (the sprites and settings it carries) when there is
// none yet; a bare one when the template is missing (logged).
#pragma once
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Template.h"

namespace rewards {

template <class T>
T* FromTemplate(const char* name) {
    if (!T::IsInstantiated()) {
        if (engine::TemplatePtr t = engine::Resources::LoadTemplate(name))
            engine::Instantiate(t);
        else
            engine::Log::Error(std::string(name) + ": no template \"" + name + "\"; its sprites are missing");
    }
    return T::SingletonComponent::Instance();
}

}  // namespace rewards
