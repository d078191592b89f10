import { useMutation } from "@tanstack/react-query";
import type { FieldValues, UseFormReturn } from "react-hook-form";
import { toast } from "sonner";

/**
 * A form submit as a mutation: toasts its outcome and never throws to the caller.
 * `onSubmit` receives the form's current values.
 */
export function useFormSubmission<T extends FieldValues>(
  form: UseFormReturn<T>,
  onSubmit: (values: T) => unknown,
  successMessage: string,
  errorMessage: string,
) {
  const mutation = useMutation({
    mutationFn: async () => {
      await onSubmit(form.getValues());
    },
    onSuccess: () => {
      toast.success(successMessage);
    },
    onError: (error) => {
      toast.error(errorMessage);
      console.error("Form submission error:", error);
    },
  });
  const handleSubmit = async () => {
    try {
      await mutation.mutateAsync();
    } catch {
      // Reported by the toast and the console above.
    }
  };
  return { isSubmitting: mutation.isPending, handleSubmit };
}
