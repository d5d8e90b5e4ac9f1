/*
 * Lowers the z angle by speed times frame time, adding a full turn at -360 to keep the number
 * small.
 */
#include "game/puzzle/effects/ImageSelfRotate.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

ENGINE_REGISTER_COMPONENT(ImageSelfRotate, rotateSpeed);

void ImageSelfRotate::Update() {
    float z = transform()->localEulerAngles.z - rotateSpeed * engine::Time::deltaTime;
    if (z <= -360) z += 360;
    transform()->localEulerAngles.z = z;
}
