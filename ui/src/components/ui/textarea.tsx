import * as React from "react";
import { cn } from "@/lib/utils";
import { inputClasses } from "./input";

function Textarea({ className, ...props }: React.ComponentProps<"textarea">) {
  return (
    <textarea
      data-slot="textarea"
      className={cn(inputClasses, "field-sizing-content flex min-h-16 py-2", className)}
      {...props}
    />
  );
}

export { Textarea };
