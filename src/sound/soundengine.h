#pragma once
class SoundEngine {};
