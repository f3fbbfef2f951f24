#pragma once
// A shot with no motion of its own: it stays where it was put, or rides whatever carries it, and
// ends by the clock or on its first enemy contact. Exactly the base behaviour, under the name
// its templates use.
#include "projectiles/DefaultBullet.h"

class FollowBullet : public DefaultBullet {};
