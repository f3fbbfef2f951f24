#pragma once
// Pool of projectiles, keyed by the projectile template names the shooters carry. Adds nothing
// to ObjectPool; its Instance() is ObjectPool<DefaultBullet>::Instance().
#include "core/ObjectPool.h"
#include "projectiles/DefaultBullet.h"

class BulletPool : public ObjectPool<DefaultBullet> {};
