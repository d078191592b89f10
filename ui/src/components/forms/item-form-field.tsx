import type { ReactElement } from "react";
import type { Control, ControllerRenderProps, FieldPath, FieldValues } from "react-hook-form";
import {
  FormControl,
  FormDescription,
  FormField,
  FormItem,
  FormLabel,
  FormMessage,
} from "@/components/ui/form";

/**
 * One field of an item form: label (a required field's ends in " *"), control, grey
 * description and the schema's message, which also colours the label and marks the control.
 */
export function ItemFormField<
  T extends FieldValues,
  N extends FieldPath<T>,
  TTransformed extends FieldValues = T,
>({
  control,
  name,
  label,
  description,
  className,
  controlId,
  children,
}: {
  control: Control<T, unknown, TTransformed>;
  name: N;
  label: string;
  description?: string;
  className?: string;
  /** The control's own id, when it sets one, so that the label still names it. */
  controlId?: string;
  children: (field: ControllerRenderProps<T, N>) => ReactElement;
}) {
  return (
    <FormField
      // The kit's field knows only the form's input values; the parsed type plays no part here.
      control={control as unknown as Control<T>}
      name={name}
      render={({ field }) => (
        <FormItem className={className}>
          <FormLabel {...(controlId && { htmlFor: controlId })}>{label}</FormLabel>
          <FormControl>{children(field)}</FormControl>
          {description && <FormDescription>{description}</FormDescription>}
          <FormMessage />
        </FormItem>
      )}
    />
  );
}
