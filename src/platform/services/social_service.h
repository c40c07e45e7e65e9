#pragma once
// SocialService: the social platform, set up once when the battle services start and told
// of each app activation after that.

#include <functional>

class SocialService {
 public:
  virtual ~SocialService() = default;
  /// Starts setting the service up; `onInitialized` runs on the main thread when done.
  virtual void Init(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  /// Reports that the app was started or brought back.
  virtual void ActivateApp() = 0;
};
