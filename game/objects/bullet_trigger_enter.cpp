/*
 * Registers the contact event so that scene data can bind listeners to it.
 */
#include "game/objects/bullet_trigger_enter.h"

ENGINE_COMPONENT(BulletTriggerEnter) { t.Field("OnTriggerEntered", &BulletTriggerEnter::OnTriggerEntered); }
