// vesk::Manager<T>: a vesk::Singleton with a public Init() that its owner
// calls when it is time to start the manager.
//
//   class NetworkManager : public vesk::Manager<NetworkManager> {
//   public:
//       void Init() override;
//   };
//   NetworkManager::Instance()->Init();
#pragma once
#include "game/frame/VeskSingleton.h"

namespace vesk {

template <class T>
class Manager : public Singleton<T> {
public:
    virtual void Init() {}
};

}  // namespace vesk
