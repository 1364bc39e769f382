/*
 * Creates each cache manager only while its Instance is empty, so a call from a later scene adds
 * no second copy.
 */
#include "core/caches/CacheObjects.h"

#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "platform/engine/GameObject.h"

void AddCacheObjects() {
    if (!DownloadPlayerInfoManager::Instance) engine::GameObject::Create("DownloadPlayerInfoManager").AddComponent<DownloadPlayerInfoManager>();
    if (!DownloadTextureManager::Instance) engine::GameObject::Create("DownloadTextureManager").AddComponent<DownloadTextureManager>();
}
