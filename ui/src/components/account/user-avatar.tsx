import { useState } from "react";
import { cn } from "@/lib/utils";
import { initials } from "./user-identity";

/** A rounded-square avatar: the image when it loads, the name's initials otherwise. */
export function UserAvatar({
  src,
  name,
  className,
}: {
  src: string | null;
  name: string;
  className?: string;
}) {
  // The address that failed to load: a new one is tried again.
  const [failedSrc, setFailedSrc] = useState<string | null>(null);
  const failed = failedSrc !== null && failedSrc === src;

  return (
    <span
      data-slot="avatar"
      className={cn(
        "bg-muted flex size-8 shrink-0 items-center justify-center overflow-hidden rounded-lg text-xs font-medium",
        className,
      )}
    >
      {src && !failed ? (
        <img
          src={src}
          alt={name}
          className="aspect-square size-full object-cover"
          onError={() => {
            console.log("Avatar image failed to load");
            setFailedSrc(src);
          }}
        />
      ) : (
        initials(name)
      )}
    </span>
  );
}
