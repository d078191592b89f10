import { useEffect, useState } from "react";
import { cn } from "@/lib/utils";
import { initials } from "./user-identity";

/** A rounded-square avatar: the image when it loads, the name's initials otherwise. */
export function UserAvatar({ src, name, className }: { src: string | null; name: string; className?: string }) {
  const [failed, setFailed] = useState(false);
  useEffect(() => setFailed(false), [src]);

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
            setFailed(true);
          }}
        />
      ) : (
        initials(name)
      )}
    </span>
  );
}
