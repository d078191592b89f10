import { useEffect, useState } from "react";
import { AVATAR_UPDATED_EVENT, AVATAR_URL_STORAGE_KEY } from "@/lib/storage-keys";

// A locally stored avatar overrides the profile picture; nothing in the interface writes it.
const storedOrPicture = (picture: string | null | undefined) =>
  localStorage.getItem(AVATAR_URL_STORAGE_KEY) || picture || null;

export function useAvatarUrl(picture: string | null | undefined): string | null {
  const [url, setUrl] = useState(() => storedOrPicture(picture));
  // A new picture is read again during the render that brings it.
  const [readFor, setReadFor] = useState(picture);
  if (readFor !== picture) {
    setReadFor(picture);
    setUrl(storedOrPicture(picture));
  }

  useEffect(() => {
    // Another document changed the key: its new value is the answer.
    const onStorage = (event: StorageEvent) => {
      if (event.key === AVATAR_URL_STORAGE_KEY) setUrl(event.newValue);
    };
    const onUpdated = () => setUrl(storedOrPicture(picture));
    window.addEventListener("storage", onStorage);
    window.addEventListener(AVATAR_UPDATED_EVENT, onUpdated);
    return () => {
      window.removeEventListener("storage", onStorage);
      window.removeEventListener(AVATAR_UPDATED_EVENT, onUpdated);
    };
  }, [picture]);

  return url;
}
