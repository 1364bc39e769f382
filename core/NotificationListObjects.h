#pragma once

// The objects of the notification list and the message panel, and the push manager that
// fills the panel. Every scene asks for them: the push manager and the panel's parts are made
// once (they live on), the list once per scene (it lives with its scene).

#include "platform/engine/GameObject.h"

// The template of one notification line.
engine::Prefab NotificationItemPrefab();

// "Canvas_Notification" with its NotificationManager in the scene being built, unless the
// scene already has one.
void AddNotificationList();

// The title, body and close button of the shared canvas's Panel_Message, with its
// MessageUIManager, unless the panel already has them.
void AddMessagePanel();

void AddPushObjects();
